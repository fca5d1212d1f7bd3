# Card processors: pc_charge.

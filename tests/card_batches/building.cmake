# Card batches: building.

# Card processors: icverify.

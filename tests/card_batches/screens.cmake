# Card batches: screens.

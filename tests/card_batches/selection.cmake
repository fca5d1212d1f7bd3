# Card batches: selection.

# Card batches: review.

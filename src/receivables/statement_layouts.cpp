#include "receivables/statement_batches.h"

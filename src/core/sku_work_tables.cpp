#include "core/sku_work_tables.h"

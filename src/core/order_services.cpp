#include "core/order_services.h"

#include "core/report_services.h"

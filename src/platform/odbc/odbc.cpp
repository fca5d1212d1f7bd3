#include "platform/odbc/odbc.h"

#pragma once

#include "core/session.h"
#include "app/startup.h"

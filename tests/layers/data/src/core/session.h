#pragma once

#include "shell/panel.h"
#include "platform/store/table.h"

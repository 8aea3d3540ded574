#pragma once
// Moved to the UI layer; kept so that older includes still build.
#include "engine/ui/image.h"

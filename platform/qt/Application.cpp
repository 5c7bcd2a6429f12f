#include "Application.h"

QString AppPath;

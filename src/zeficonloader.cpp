#include "zeficonloader.h"

// The real registry, through the platform's registry functions (Windows only).
#pragma once

#include "platform/RegistryStore.h"

#include <memory>

std::unique_ptr<RegistryStore> createWindowsRegistryStore();

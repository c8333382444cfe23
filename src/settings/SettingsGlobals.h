// Program-wide settings state, shared by the main window and the dialogs.
// Flags hold 1 for on and 0 for off (any nonzero counts as on); all start at
// 0 and empty until the stored settings are loaded.
#pragma once

#include <QString>

#include <cstdint>

inline std::int32_t gAutoCopy = 0;
inline std::int32_t gCaseSensitive = 0;
inline std::int32_t gAutoLoad = 0;
inline std::int32_t gAutoStart = 0;
inline QString gOpenFolder;
inline QString gSaveFolder;

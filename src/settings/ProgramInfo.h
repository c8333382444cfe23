// Who makes the program and where to reach them: shown in the About box and
// named in the messages that ask the user to report a fault.
#pragma once

#include <QString>

namespace ProgramInfo
{
inline QString supportAddress()
{
    return QStringLiteral("support@morvane.example");
}
inline QString webAddress()
{
    return QStringLiteral("https://morvane.example");
}
inline QString copyrightNotice()
{
    return QStringLiteral("Copyright \u00a9 2025 Morvane Software.\nAll rights reserved.");
}
} // namespace ProgramInfo

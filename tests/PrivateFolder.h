// A fresh folder for a test's settings, in memory when the system has one.
#pragma once

#include <QFileInfo>
#include <QTemporaryDir>

// The tests check what is stored, not how fast a disk flushes it: a folder in
// memory, when the system has one, keeps the suite quick.
inline QTemporaryDir privateFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        QTemporaryDir memory(QStringLiteral("/dev/shm/tidewell-test-XXXXXX"));
        if (memory.isValid())
            return memory;
    }
    return QTemporaryDir();
}

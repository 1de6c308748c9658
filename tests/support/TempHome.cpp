/*
 * Swaps the process-wide DOORWARD_HOME on construction and puts it back on destruction, so
 * overlapping objects must end in reverse order.
 */
#include "TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace DoorwardTest {

CTempHome::CTempHome() : m_dir(QDir::tempPath() + QStringLiteral("/doorward-test-XXXXXX"))
{
    // An unset variable and an empty one both read back as empty; this flag tells them apart.
    m_hadPrevious = qEnvironmentVariableIsSet("DOORWARD_HOME");
    m_previous = qgetenv("DOORWARD_HOME");
    qputenv("DOORWARD_HOME", QFile::encodeName(m_dir.path()));
}

CTempHome::~CTempHome()
{
    if (m_hadPrevious)
        qputenv("DOORWARD_HOME", m_previous);
    else
        qunsetenv("DOORWARD_HOME");
}

QString CTempHome::Path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString BinDir()
{
    const QByteArray env = qgetenv("DOORWARD_BIN_DIR");
    // An empty value counts as unset.
    if (!env.isEmpty())
        return QFile::decodeName(env);
    return QCoreApplication::applicationDirPath();
}

} // namespace DoorwardTest

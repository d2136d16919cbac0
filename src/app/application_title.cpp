/*
 * Cuts an executable path down to a title, so "/opt/KELVORA.bin" gives "Kelvora".
 */
#include "app/application_title.h"

QString ApplicationTitle(const QString& executablePath)
{
    // Without a slash lastIndexOf gives -1, and mid(0) keeps the whole text.
    QString name = executablePath.mid(executablePath.lastIndexOf('/') + 1);
    if (const qsizetype dot = name.indexOf('.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

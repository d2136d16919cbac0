/*
 * Cuts the system locale's decimal point down to one whole character.
 */
#include "platform/qt/regional_separator.h"

#include <QLocale>
#include <QString>

std::string RegionalDecimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    if (separator.isEmpty())
        return ".";
    // A character beyond U+FFFF takes two UTF-16 units, which must stay together.
    const qsizetype length = separator.at(0).isHighSurrogate() && separator.size() > 1 ? 2 : 1;
    return separator.left(length).toStdString();
}

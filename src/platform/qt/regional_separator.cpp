#include "platform/qt/regional_separator.h"

#include <QLocale>
#include <QString>

namespace {
std::string& Separator()
{
    static std::string separator = RegionalDecimalSeparator();
    return separator;
}
}  // namespace

std::string RegionalDecimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    if (separator.isEmpty())
        return ".";
    const qsizetype length = separator.at(0).isHighSurrogate() && separator.size() > 1 ? 2 : 1;
    return separator.left(length).toStdString();
}

const std::string& CurrentDecimalSeparator()
{
    return Separator();
}

void RefreshDecimalSeparator()
{
    Separator() = RegionalDecimalSeparator();
}

void SetDecimalSeparator(const std::string& separator)
{
    Separator() = separator;
}

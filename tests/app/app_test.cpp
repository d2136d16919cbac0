// The application's start-up rules: its title, the floating-point
// environment and Qt's own texts in the user's language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <cfenv>

#include <utility>

#include "app/application_title.h"
#include "platform/floating_point_environment.h"
#include "app/qt_translations.h"

TEST(ApplicationTitle, FromTheExecutablesFileName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/kelvora", "kelvora"},
        {"/home/u/pMain.exe", "pmain"},
        {"/opt/My.Model.exe", "My"},
        {"ABC.EXE", "Abc"},
        {"/opt/ПРИБОР", "Прибор"},
        {"/opt/.hidden", ""},
        {"C:\\Apps\\Kelvora.exe", "C:\\apps\\kelvora"},  // the backslash is no separator here
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitle(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
}

TEST(FloatingPointEnvironment, RoundToNearestAndTheX87AtFullPrecision)
{
    // As some run times and libraries leave it: rounding upward, and the x87
    // at double precision.
    std::fesetround(FE_UPWARD);
#if defined(__i386__) || defined(__x86_64__)
    const unsigned short doublePrecision = 0x027F;
    asm volatile("fldcw %0" : : "m"(doublePrecision));
#endif
    SetFloatingPointEnvironment();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    EXPECT_EQ(control & 0x0F3F, 0x033F);
#endif
}

TEST(QtTranslations, QtsOwnTextsFollowTheUsersLanguage)
{
    // The fields. context menu and a standard button.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    InstallQtTranslations(*qApp);
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QString::fromUtf8("&Копировать"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QString::fromUtf8("Выделить всё"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

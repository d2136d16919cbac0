// The application's start-up rules: its title, the floating-point
// environment and Qt's own texts in the user's language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QLocale>

#include <cfenv>

#include <utility>

#include "app/application_title.h"
#include "platform/floating_point_environment.h"
#include "app/qt_translations.h"
#include "window/Umain.h"
#include "window/show_failure.h"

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

namespace {

QImage WindowPixels()
{
    TfMain window;
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window.grab().toImage();
}

}  // namespace

TEST(QtTranslations, ARightToLeftLanguageLeavesTheWindowAndTheBoxLeftToRight)
{
    const QImage usual = WindowPixels();
    for (const QLocale::Language language : {QLocale::Arabic, QLocale::Persian}) {
        QLocale::setDefault(QLocale(language));
        InstallQtTranslations(*qApp);
        QCoreApplication::processEvents();  // the language change reaches every widget
        // Check box left of its text, glyphs left of the captions, the
        // listing's scroll bar on the right: pixel for pixel as usual.
        EXPECT_TRUE(WindowPixels() == usual) << QLocale::languageToString(language).toStdString();
        // The failure box: the icon on the left, the text after it.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            QLabel* icon = box->findChild<QLabel*>("qt_msgboxex_icon_label");
            QLabel* text = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_TRUE(icon && text);
            EXPECT_LT(icon->geometry().right(), text->geometry().left());
            box->done(0);
        });
        ShowFailureBox("kelvora", "Floating point overflow.");
    }
    // Qt's own texts are still translated.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

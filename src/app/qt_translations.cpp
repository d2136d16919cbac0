#include "app/qt_translations.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallQtTranslations(QGuiApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // Qt turns its layout right to left for the languages written so; the
    // window's controls have their places whatever the language.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

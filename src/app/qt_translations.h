#pragma once

class QGuiApplication;

// Qt's own texts (the context menus of the fields and the listing box, the
// buttons of standard boxes) in the user's language, where Qt ships a
// translation for it; English otherwise. The layout stays left to right in
// every language.
void InstallQtTranslations(QGuiApplication& application);

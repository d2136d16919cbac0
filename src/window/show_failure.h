#pragma once

#include <functional>

#include <QString>

#include "failure.h"

// Shows a failure in a modal box captioned with the application title, with
// the failure's text (period rule applied), the error icon and one OK button;
// returns when the user has dismissed it.
void ShowFailure(const Exception& failure);

// Runs a handler; whatever it throws is shown once its scope has been left.
// Qt's widget code is built without exception support, so a failure must
// never unwind through it: every handler of the window runs through here.
void RunHandler(const std::function<void()>& handler);

// What actually puts the box up. Tests put a recorder in its place.
using FailurePresenter = std::function<void(const QString& caption, const QString& text)>;
void SetFailurePresenter(FailurePresenter presenter);

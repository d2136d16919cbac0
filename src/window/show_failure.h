#pragma once

#include <functional>

#include <QString>

#include "failure.h"

// What puts the failure box up: a modal box captioned with the application
// title, with the box text, the error icon and one OK button; it returns when
// the user has dismissed it. Tests put a recorder in its place.
using FailurePresenter = std::function<void(const QString& caption, const QString& text)>;
void ShowFailureBox(const QString& caption, const QString& text);

// Shows a failure: its text with the period rule applied, captioned with the
// application title.
void ShowFailure(const Exception& failure, const FailurePresenter& presenter = ShowFailureBox);

// Runs handlers; whatever one throws is shown once its scope has been left.
// Qt's widget code is built without exception support, so a failure must
// never unwind through it: every handler runs through a guard.
struct FailureGuard {
    FailurePresenter presenter = ShowFailureBox;

    void Run(const std::function<void()>& handler) const;
};

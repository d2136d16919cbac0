#pragma once

#include <QString>

// The application title from the executable's path: the file name after the
// last separator, cut before its first ".", every character after the first
// lower-cased. "/" is the path separator here.
QString ApplicationTitle(const QString& executablePath);

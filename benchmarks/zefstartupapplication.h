// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSTARTUPAPPLICATION_H
#define ZEFSTARTUPAPPLICATION_H

// The application object of a Qt start-up child: a QGuiApplication, or with
// ZEF_STARTUP_WIDGETS the QApplication of a widgets application, which loads Qt Widgets
// itself whatever icon loader it uses.
#ifdef ZEF_STARTUP_WIDGETS
#include <QApplication>
using ZefStartupApplication = QApplication;
#else
#include <QGuiApplication>
using ZefStartupApplication = QGuiApplication;
#endif

#endif

// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The scenes' stand-in for hushwell-server ("sceneServer" in QML) is the tests' own.
#include "standinserver.h"

using HsSceneServer = StandInServer;

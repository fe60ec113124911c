#pragma once

// The scenes' stand-in for hushwell-server ("sceneServer" in QML) is the tests' own.
#include "standinserver.h"

using HsSceneServer = StandInServer;

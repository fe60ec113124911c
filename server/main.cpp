#include "hsconstants.h"
#include "hscrashhandler.h"
#include "hsserver.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(HsConstants::organisationName);
    QCoreApplication::setOrganizationDomain(HsConstants::organisationDomain);
    QCoreApplication::setApplicationName(HsConstants::applicationName);
    HsCrashHandler::instance().installCrashHandler(HsConstants::crashDumpFolder());

    HsServer::raiseDescriptorLimit();
    auto* server = new HsServer(&app);
    if (!server->start())
        return 1;
    return app.exec();
}

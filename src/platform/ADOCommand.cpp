#include "platform/ADOCommand.h"

#include "platform/ADOConnection.h"
#include "platform/Fehler.h"

int TADOCommand::Execute()
{
    if (!m_verbindung)
        throw DatenbankFehler("Der Befehl hat keine Verbindung.");
    return m_verbindung->Execute(m_text);
}

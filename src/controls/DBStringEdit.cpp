/*
 * Ties a text edit to one field of a data source's current record. Signals of the source and
 * entering reload the text through FeldLaden, editing keys first ask the source to edit through
 * DatenEditieren, and leaving writes the typed text into the field before the base exit step runs.
 * Change tells typing from loading through m_laedt and records unwritten text in m_linkGeaendert,
 * which entering and leaving check before they reload; Faerben recolours after every load and
 * change.
 */
#include "controls/DBStringEdit.h"

#include "platform/Beep.h"
#include "platform/Format.h"

#include <QScopedValueRollback>

namespace {

// The field's own check of a typed character: numbers take only what can
// make up a number.
bool ZeichenPasstZumFeld(const TField *feld, QChar zeichen)
{
    // Only the single character is checked, not the text it makes, so a sign or separator is
    // accepted at any position.
    if (feld->IstGanzzahl())
        return zeichen.isDigit() || zeichen == '+' || zeichen == '-';
    if (feld->IstGleitkomma())
        return zeichen.isDigit() || zeichen == '+' || zeichen == '-' || zeichen == 'E' || zeichen == 'e' ||
               zeichen == FormatSettings().DecimalSeparator;
    return true;
}

bool Editiert(TDataSetState zustand)
{
    return zustand == dsEdit || zustand == dsInsert;
}

} // namespace

TDBStringEdit::TDBStringEdit(QWidget *parent) : TStringEdit(parent)
{
    setAutoSelect(true);
}

void TDBStringEdit::setDataSource(TDataSource *quelle)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = quelle;
    if (quelle) {
        // A null field means the whole record changed; a change of another field leaves the text
        // alone.
        connect(quelle, &TDataSource::dataChange, this, [this](TField *feld) {
            if (!feld || feld == Field())
                FeldLaden();
        });
        connect(quelle, &TDataSource::dataSetChanged, this, &TDBStringEdit::FeldLaden);
        connect(quelle, &TDataSource::stateChange, this, [this](TDataSetState zustand) {
            // Only deactivation reloads here, so the text empties once Field() stops finding the
            // field.
            if (zustand == dsInactive)
                FeldLaden();
        });
    }
    FeldLaden();
}

void TDBStringEdit::setDataField(const QString &name)
{
    m_dataField = name;
    FeldLaden();
}

TField *TDBStringEdit::Field() const
{
    if (!m_dataSource || !m_dataSource->DataSet() || !m_dataSource->DataSet()->Active())
        return nullptr;
    return m_dataSource->DataSet()->FindField(m_dataField);
}

void TDBStringEdit::FeldLaden()
{
    // Restored when the method returns; while it is set, Change does not count the new text as
    // typed.
    const QScopedValueRollback<bool> laden(m_laedt, true);
    const TField *feld = Field();
    // While entered the edit shows the field's text, otherwise its display text.
    setText(!feld ? QString() : Eingetreten() ? feld->AsString() : feld->DisplayText());
    setModified(false);
    m_linkGeaendert = false;
    Faerben();
}

bool TDBStringEdit::DatenEditieren()
{
    TField *feld = Field();
    // Edit() may leave the state unchanged, so the result is read from the state afterwards rather
    // than assumed.
    if (!feld || isReadOnly() || !feld->DataSet()->CanModify())
        return false;
    m_dataSource->Edit();
    return Editiert(m_dataSource->State());
}

void TDBStringEdit::SelektionEinklappen()
{
    if (hasSelectedText())
        setCursorPosition(selectionStart());
}

void TDBStringEdit::DoEnter()
{
    // Text typed but not yet written, for instance after a refused write, is kept rather than
    // overwritten.
    if (!m_linkGeaendert)
        FeldLaden();
    TStringEdit::DoEnter();
    TField *feld = Field();
    KannAendern = feld && feld->DataSet()->CanModify() && !isReadOnly() && isEnabled();
    if (KannAendern && !Editiert(m_dataSource->State()))
        m_dataSource->Edit();
}

void TDBStringEdit::DoExit()
{
    // The data link first: the typed text goes into the field. A text the
    // field refuses keeps the focus here; the error reaches the error box.
    TField *feld = Field();
    // Nothing is written while the dataset is not editing; the flag then stays set and the typed
    // text is not reloaded over.
    if (m_linkGeaendert && feld && Editiert(feld->DataSet()->State())) {
        try {
            feld->setAsString(text());
            m_linkGeaendert = false;
        } catch (...) {
            selectAll();
            setFocus(Qt::OtherFocusReason);
            // Rethrown, so the base exit step and the reload are skipped and the typed text stays
            // for correction.
            throw;
        }
    }
    TStringEdit::DoExit();
    if (!m_linkGeaendert)
        FeldLaden();
}

void TDBStringEdit::Change()
{
    TStringEdit::Change();
    if (!m_laedt)
        m_linkGeaendert = true;
    Faerben();
}

void TDBStringEdit::KeyPress(QChar &Key)
{
    if (Key == QChar(13)) {
        TStringEdit::KeyPress(Key); // the window's handler, then on to the next control
        return;
    }
    if (isReadOnly())
        SelektionEinklappen();
    // A handler may clear Key to swallow it; the checks below then do not run.
    emit OnKeyPress(Key);
    if (Key.isNull())
        return;
    const ushort zeichen = Key.unicode();
    TField *feld = Field();
    // Control characters (below 32) skip this check, so Esc, Backspace and the clipboard shortcuts
    // reach the steps below.
    if (zeichen >= 32 && feld && !ZeichenPasstZumFeld(feld, Key)) {
        Signalton();
        Key = QChar();
        return;
    }
    // Esc discards the typed text by reloading the field, which also clears m_linkGeaendert.
    if (zeichen == 27) {
        FeldLaden();
        selectAll();
        Key = QChar();
        return;
    }
    // Backspace, Ctrl+V, Ctrl+X and every typed character change the record.
    if ((zeichen == 8 || zeichen == 22 || zeichen == 24 || zeichen >= 32) && !DatenEditieren())
        Key = QChar();
}

void TDBStringEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (isReadOnly())
        SelektionEinklappen();
    // Delete and Shift+Insert (paste) change the text like KeyPress's editing keys, so they also
    // need the dataset in edit state.
    const bool aendert = Key == Qt::Key_Delete || (Key == Qt::Key_Insert && (Shift & Qt::ShiftModifier));
    if (aendert && !DatenEditieren()) {
        Key = 0;
        return;
    }
    TStringEdit::KeyDown(Key, Shift);
}

void TDBStringEdit::Faerben()
{
    const TField *feld = Field();
    if (!feld)
        return;
    const QColor normal = RO() ? ReadOnlyFarbe : FGrundFarbe;
    bool fehlt = false;
    switch (FFehlerFaerben) {
    case cnstNichtFaeben:
        break;
    case cnstFaerbenWennNull:
        fehlt = feld->IsNull();
        break;
    case cnstFaerbenWenn0orLeer:
        // A null field counts as missing whatever its type; for example, an integer field holding
        // 0 is coloured, one holding 5 is not.
        if (feld->IsNull())
            fehlt = true;
        else if (feld->IstText())
            fehlt = feld->AsString().trimmed().isEmpty();
        else if (feld->IstGanzzahl())
            fehlt = feld->AsInteger() == 0;
        else if (feld->IstGleitkomma())
            fehlt = feld->AsFloat() == 0;
        else
            return; // other types keep their colour
        break;
    }
    setColor(fehlt ? FehlerFarbe : normal);
}

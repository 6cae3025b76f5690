/*
 * Holds the input hooks that other controls call, their default implementations, and the pocket
 * calculator dialog those defaults open. RechnerOeffnen and RechnerKopieren build a TCalkForm, run
 * it modally and read Resultat back. Inside the dialog, each button click and each accepted key
 * ends in RechnerTaste. RechnerTaste edits the text held in Number and Sign, or calls
 * RechnerOperator, and then redraws through AnzeigeAuffrischen. Computed values pass through
 * RechnerFestkomma and RechnerZeigeWert before they are shown, and each command reads its operand
 * back from that text with RechnerLeseAnzeige.
 */
#include "controls/Taschen_rechner.h"

#include "controls/Tastatur.h"
#include "platform/Format.h"
#include "platform/Modal.h"
#include "platform/Steuerelement.h"
#include "tools/EigeneTools.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

bool EingabeGeaendert = false;
THinweisZeigen HinweisZeigen = KeinHinweis;
TRechnerWert RechnerWertHolen = RechnerOeffnen;
TRechnerWert RechnerWertKopieren = RechnerKopieren;
TMeldungFormatieren MeldungFormatieren = TextInMeldungEinsetzen;
TMeldungAuswaehlen MeldungAuswaehlen = EigeneOderStandardMeldung;
TCalkForm *CalkForm = nullptr;

void KeinHinweis(const QString &)
{
}

namespace {

// Shows the calculator with its take-over button under that caption and
// returns the value taken over (0 when none was).
long double RechnerZeigen(const QString *beschriftung, bool kopieren)
{
    // The dialog is owned here and deleted on return. The guard below is declared after it, so
    // CalkForm is set back to null before the dialog is destroyed, and this also happens when exec
    // throws.
    std::unique_ptr<TCalkForm> fenster(new TCalkForm(nullptr));
    CalkForm = fenster.get();
    const auto freigeben = qScopeGuard([] { CalkForm = nullptr; });
    // The constructor leaves the take-over button hidden. Both default hooks show it;
    // RechnerKopieren gives it the caption Kopieren instead of Einfügen.
    fenster->BitBtn1->setVisible(true);
    if (beschriftung != nullptr)
        fenster->BitBtn1->setText(*beschriftung);
    Modal::exec(fenster.get());
    // FormShow resets Resultat to 0 on each show, and only the take-over command 'I' (the button
    // or the Insert key) sets it. Closing with Ende or Esc therefore hands back 0.
    const long double wert = fenster->Resultat;
    if (kopieren)
        QGuiApplication::clipboard()->setText(ZahlAlsText4(wert));
    return wert;
}

} // namespace

long double RechnerOeffnen()
{
    return RechnerZeigen(nullptr, false);
}

long double RechnerKopieren()
{
    const QString kopieren = QStringLiteral("Kopieren");
    return RechnerZeigen(&kopieren, true);
}

QString TextInMeldungEinsetzen(const QString &vorlage, const QString &wert)
{
    return FormatText(vorlage, wert);
}

namespace {

// True when every character has a code of at most 32, which covers blanks and control characters.
// An empty text also counts, so the standard text is chosen.
bool nurLeer(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

} // namespace

QString EigeneOderStandardMeldung(const QString &standard, const QString &eigene)
{
    return nurLeer(eigene) ? standard : eigene;
}

void EingabeHooksZuruecksetzen()
{
    EingabeGeaendert = false;
    HinweisZeigen = KeinHinweis;
    RechnerWertHolen = RechnerOeffnen;
    RechnerWertKopieren = RechnerKopieren;
    MeldungFormatieren = TextInMeldungEinsetzen;
    MeldungAuswaehlen = EigeneOderStandardMeldung;
}

// ---------------------------------------------------------------------------
// The calculator dialog

namespace {

// Adds one to a string of decimal digits; true when it overflowed ("99" -> "00").
bool ZiffernErhoehen(std::string &ziffern)
{
    // Walks from the last digit: each '9' becomes '0' and carries on, and the first other digit is
    // raised and ends the carry. For "129" this gives "130" and false; an empty string reports
    // overflow at once.
    for (auto i = ziffern.size(); i-- > 0;) {
        if (ziffern[i] != '9') {
            ++ziffern[i];
            return false;
        }
        ziffern[i] = '0';
    }
    return true;
}

// The number of digits kept from the value before the fixed-point rounding, and the number of
// places after the point in every formatted value.
constexpr int kSignifikant = 18;
constexpr int kStellen = 10;
// With ten places and the point, 26 characters leave 15 for the integer part; the sign is not
// counted.
constexpr int kMaxAnzeige = 26; // an integer part of 16 digits or more does not fit
// The longest Number that typing may build; further digits and the point are ignored.
constexpr int kMaxEingabe = 255;

} // namespace

QString RechnerFestkomma(long double x)
{
    if (!std::isfinite(x))
        return {};
    // signbit also counts -0 as negative; the sign is dropped again at the end when the rounded
    // text is all zeros.
    const bool negativ = std::signbit(x);
    x = std::fabs(x);
    std::string ziffern(kSignifikant, '0'); // the 18 significant digits
    int exponent = 0;                       // of the first of them
    if (x != 0) {
        // 61 correctly rounded digits stand for the exact value here: no
        // double rounding can turn a value below a half into a tie.
        char puffer[128];
        // Writes d.ddd…e±XX with 60 places after the point, 61 digits in all; 128 bytes hold these
        // together with the point and the exponent.
        const auto ende = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::scientific, 60).ptr;
        const std::string text(puffer, ende);
        const auto e = text.find('e');
        exponent = std::stoi(text.substr(e + 1));
        // Joins the lead digit and the 60 after the point, without the point. For 1234.5 the
        // exponent is 3 and alle begins "123450".
        const std::string alle = text.substr(0, 1) + text.substr(2, e - 2);
        ziffern = alle.substr(0, kSignifikant);
        // Rounds half up on the 19th digit. When all 18 digits are '9', the carry turns them into
        // 1 followed by 17 zeros, one power higher.
        if (alle[kSignifikant] >= '5' && ZiffernErhoehen(ziffern)) {
            ziffern.assign(kSignifikant, '0');
            ziffern[0] = '1';
            ++exponent;
        }
    }
    // The value in units of the tenth place, half up where the digits reach beyond it.
    std::string einheiten(1, '0');
    // For 1234.5 the exponent is 3, so letzte is 13. The first 14 digits "12345000000000" are the
    // units, which gives "1234.5000000000".
    const int letzte = exponent + kStellen; // index of the digit at the tenth place
    // letzte below -1 puts the first significant digit two or more places past the tenth, e.g.
    // 4e-12, so the result is 0.
    if (x == 0 || letzte < -1) {
        // below half a unit of the tenth place
    } else if (letzte == -1) {
        // Only the first digit counts here, one place past the tenth: 6e-11 rounds up to one unit,
        // "0.0000000001".
        einheiten[0] = ziffern[0] >= '5' ? '1' : '0';
    } else if (letzte >= kSignifikant - 1) {
        // All 18 digits lie at or before the tenth place, so nothing is rounded and the places
        // past them are padded with '0'; letzte 20 appends three zeros.
        einheiten = ziffern;
        einheiten.append(std::size_t(letzte - (kSignifikant - 1)), '0');
    } else {
        // Keeps the digits up to the tenth place and rounds half up on the next one. A carry out
        // of all nines prefixes a '1': 9.99999999999 becomes "100000000000", that is
        // "10.0000000000".
        einheiten = ziffern.substr(0, std::size_t(letzte + 1));
        if (ziffern[std::size_t(letzte + 1)] >= '5' && ZiffernErhoehen(einheiten))
            einheiten.insert(0, 1, '1');
    }
    // Pads to at least 11 digits so that an integer digit always stands before the point; one unit
    // becomes "00000000001".
    if (einheiten.size() < kStellen + 1)
        einheiten.insert(0, kStellen + 1 - einheiten.size(), '0');
    const bool null = einheiten.find_first_not_of('0') == std::string::npos;
    std::string text = einheiten.substr(0, einheiten.size() - kStellen) + '.' +
                       einheiten.substr(einheiten.size() - kStellen);
    if (negativ && !null)
        text.insert(0, 1, '-');
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

namespace {

// One row of the button table: object name, UTF-8 caption, the member that receives the created
// button, the slot its click calls, and whether its caption is red and bold.
struct Knopf
{
    const char *name;
    const char *beschriftung;
    QPushButton *TCalkForm::*feld;
    void (TCalkForm::*klick)();
    bool rot;
    bool fett;
};

// Six rows of five buttons, left to right.
const Knopf kKnoepfe[30] = {
    {"Button3", "MC", &TCalkForm::Button3, &TCalkForm::Button3Click, true, false},
    {"Button24", "MR", &TCalkForm::Button24, &TCalkForm::Button24Click, false, false},
    {"Button1", "X-M", &TCalkForm::Button1, &TCalkForm::Button1Click, false, false},
    {"Button5", "M -", &TCalkForm::Button5, &TCalkForm::Button5Click, false, false},
    {"Button25", "M +", &TCalkForm::Button25, &TCalkForm::Button25Click, false, false},
    {"Button20", "RD2", &TCalkForm::Button20, &TCalkForm::Button20Click, false, false},
    {"Button17", "RND", &TCalkForm::Button17, &TCalkForm::Button17Click, false, false},
    {"Button21", "sqrt", &TCalkForm::Button21, &TCalkForm::Button21Click, false, false},
    {"Button22", "X²", &TCalkForm::Button22, &TCalkForm::Button22Click, false, false},
    {"Button23", "1/X", &TCalkForm::Button23, &TCalkForm::Button23Click, false, false},
    {"Button2", "%", &TCalkForm::Button2, &TCalkForm::Button2Click, false, false},
    {"Button_7", "7", &TCalkForm::Button_7, &TCalkForm::Button_7Click, false, false},
    {"Button9", "8", &TCalkForm::Button9, &TCalkForm::Button9Click, false, false},
    {"Button16", "9", &TCalkForm::Button16, &TCalkForm::Button16Click, false, false},
    {"Button15", "-", &TCalkForm::Button15, &TCalkForm::Button15Click, false, true},
    {"Button18", "Pi", &TCalkForm::Button18, &TCalkForm::Button18Click, false, false},
    {"Button_4", "4", &TCalkForm::Button_4, &TCalkForm::Button_4Click, false, false},
    {"Button4", "5", &TCalkForm::Button4, &TCalkForm::Button4Click, false, false},
    {"Button11", "6", &TCalkForm::Button11, &TCalkForm::Button11Click, false, false},
    {"Button12", "/", &TCalkForm::Button12, &TCalkForm::Button12Click, false, true},
    {"Button19", "+/-", &TCalkForm::Button19, &TCalkForm::Button19Click, false, false},
    {"Button_1", "1", &TCalkForm::Button_1, &TCalkForm::Button_1Click, false, false},
    {"Button6", "2", &TCalkForm::Button6, &TCalkForm::Button6Click, false, false},
    {"Button10", "3", &TCalkForm::Button10, &TCalkForm::Button10Click, false, false},
    {"Button13", "*", &TCalkForm::Button13, &TCalkForm::Button13Click, false, true},
    {"Button7", "C", &TCalkForm::Button7, &TCalkForm::Button7Click, true, false},
    {"Button_0", "0", &TCalkForm::Button_0, &TCalkForm::Button_0Click, false, true},
    {"ButtonEqual", "=", &TCalkForm::ButtonEqual, &TCalkForm::ButtonEqualClick, false, true},
    {"Button8", ",", &TCalkForm::Button8, &TCalkForm::Button8Click, false, true},
    {"Button14", "+", &TCalkForm::Button14, &TCalkForm::Button14Click, false, true},
};

// Pixel positions with a 40-pixel pitch. Button i sits at column i % 5 and row i / 5, so entry 12
// ("8") is placed at (96, 144).
constexpr int kLinks[5] = {16, 56, 96, 136, 176};
constexpr int kOben[6] = {64, 104, 144, 184, 224, 264};

} // namespace

// Builds the fixed layout in code: the display, the 30 buttons from kKnoepfe, and the take-over
// and Ende buttons below them.
TCalkForm::TCalkForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("CalkForm");
    setWindowTitle("Taschenrechner");
    // Single border, caption without title-bar buttons; fixed size, not scaled.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(225, 335);
    QFont schrift("MS Sans Serif");
    schrift.setPixelSize(11); // 8 point at 96 dpi, whatever the screen's resolution
    setFont(schrift);

    ZahlEdit = new QLineEdit(this);
    ZahlEdit->setObjectName("ZahlEdit");
    ZahlEdit->setGeometry(16, 16, 189, 30);
    QFont anzeige("Courier New");
    anzeige.setStyleHint(QFont::Monospace);
    anzeige.setBold(true);
    anzeige.setPixelSize(19);
    ZahlEdit->setFont(anzeige);
    // The display is disabled, so it takes neither focus nor typed text and shows only what
    // AnzeigeAuffrischen writes. Its two leading blanks are the place of the memory mark.
    ZahlEdit->setEnabled(false);
    ZahlEdit->setText("  0");

    for (int i = 0; i < 30; ++i) {
        const Knopf &k = kKnoepfe[i];
        auto *knopf = new QPushButton(QString::fromUtf8(k.beschriftung), this);
        knopf->setObjectName(k.name);
        knopf->setGeometry(kLinks[i % 5], kOben[i / 5], 30, 25);
        knopf->setFocusPolicy(Qt::ClickFocus); // no tab stop
        // With autoDefault off, a focused button does not become the default, so Enter stays bound
        // to ButtonEqual.
        knopf->setAutoDefault(false);
        if (k.rot || k.fett) {
            QFont f = knopf->font();
            f.setBold(k.fett);
            knopf->setFont(f);
            if (k.rot) {
                QPalette p = knopf->palette();
                p.setColor(QPalette::ButtonText, Qt::red);
                knopf->setPalette(p);
            }
        }
        // Stores the button in the member the table names, e.g. Button9 for "8", so that
        // ButtonEqual and the handlers can use the members afterwards.
        this->*(k.feld) = knopf;
        connect(knopf, &QPushButton::clicked, this, k.klick);
    }
    // Default button of the dialog: Enter that the key filter lets pass triggers "=".
    ButtonEqual->setDefault(true);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), "Einfügen", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(16, 296, 81, 25);
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    BitBtn1->setAutoDefault(false);
    BitBtn1->setVisible(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TCalkForm::BitBtn1Click);

    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "Ende    ", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(128, 296, 78, 25);
    BitBtn2->setFocusPolicy(Qt::ClickFocus);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &TCalkForm::BitBtn2Click);

    // Key presses go to the focused button and not to the dialog, so the filter is installed on
    // every child created above as well. Children added later are not filtered.
    installEventFilter(this);
    for (QWidget *kind : findChildren<QWidget *>())
        kind->installEventFilter(this);
    ButtonEqual->setFocus();
}

// Calls the base first; BildschirmMitte and the reset then run on every showing, not only the
// first.
void TCalkForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BildschirmMitte(this);
    FormShow();
}

// Clears the entry, the operand, the memory and Resultat. The final 'C' sets Operator to '=' and
// redraws the display.
void TCalkForm::FormShow()
{
    Status = csFirst;
    Number = "0";
    Sign = ' ';
    Operand = 0;
    MemReg = 0;
    Resultat = 0;
    RechnerTaste('C');
}

// Key preview: FormKeyDown sees the key code first and consumes it by setting it to 0; otherwise
// the typed character goes to FormKeyPress. A key that types nothing, or a character FormKeyPress
// ignores such as Enter, goes on to the widget.
bool TCalkForm::eventFilter(QObject *objekt, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, event);
    auto *taste = static_cast<QKeyEvent *>(event);
    int key = taste->key();
    FormKeyDown(key);
    if (key == 0)
        return true;
    QChar zeichen = TastenZeichen(taste);
    if (zeichen.isNull())
        return false;
    FormKeyPress(zeichen);
    // A key the form has used goes no further: neither to the button nor to
    // the dialog's own Esc handling.
    return zeichen.isNull();
}

void TCalkForm::FormKeyDown(int &Key)
{
    switch (Key) {
    // Closes only when the entry reads "0". Otherwise the key passes on, and FormKeyPress deletes
    // the last character, so "12" needs three presses: "1", "0", then the dialog closes.
    case Qt::Key_Escape:
        if (Number == "0") {
            Key = 0;
            done(mrAbort);
        }
        break;
    // Takes the shown value over and closes, as the take-over button does, even while that button
    // is hidden.
    case Qt::Key_Insert:
        Key = 0;
        RechnerTaste('I');
        done(mrOk);
        break;
    case Qt::Key_F1:
        Key = 0;
        Hinweis("Momentan keine Hilfe vorhanden");
        break;
    default:
        break;
    }
}

void TCalkForm::FormKeyPress(QChar &Key)
{
    // Only the low byte of the character is used, and lower-case letters are folded, so 'c' and
    // 'p' work as C and P.
    unsigned char c = static_cast<unsigned char>(Key.unicode() & 0xFF);
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    // The keyboard commands: digits, both separators, the operators, clear, Pi, the two
    // sign-change codes, Backspace and Esc. The memory and function commands have buttons only.
    static const QByteArray kBefehle("0123456789.,+-*/=%CP_\x08\x1b\xf1");
    if (!kBefehle.contains(static_cast<char>(c)))
        return;
    RechnerTaste(c);
    Key = QChar();
}

void TCalkForm::BitBtn1Click()
{
    RechnerTaste('I');
    done(mrOk);
}

// Leaves Resultat untouched, so the opener gets the 0 that FormShow set.
void TCalkForm::BitBtn2Click()
{
    done(mrOk);
}

// In the error state, RechnerTaste turns every command but 'C' into a no-op, and
// RechnerLeseAnzeige reads "Error" as 0.
void TCalkForm::RechnerFehler()
{
    Status = csError;
    Number = "Error";
    Sign = ' ';
}

void TCalkForm::RechnerZeigeWert(long double x)
{
    QString text = RechnerFestkomma(x);
    if (text.isEmpty()) { // infinity or NaN, e.g. the root of a negative value
        RechnerFehler();
        return;
    }
    Sign = ' ';
    if (text.startsWith('-')) {
        text.remove(0, 1);
        Sign = '-';
    }
    // Checked after the sign is removed, so the limit applies to digits and point only.
    if (text.size() > kMaxAnzeige) {
        RechnerFehler();
        return;
    }
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    Number = text;
}

long double TCalkForm::RechnerLeseAnzeige() const
{
    // Read like the class library's Val: leading blanks ignored, '.' as the
    // decimal point; a text that is no number ("Error") reads 0.
    const QByteArray ziffern = ((Sign == '-' ? QStringLiteral("-") : QString()) + Number.trimmed()).toLatin1();
    long double wert = 0;
    // A partial parse also gives 0, not the leading number; so does an empty text.
    const auto [ende, fehler] = std::from_chars(ziffern.constData(), ziffern.constData() + ziffern.size(), wert);
    if (fehler != std::errc() || ende != ziffern.constData() + ziffern.size())
        return 0;
    return wert;
}

// Only the first digit or point after a result or an operator clears the display; during an entry
// this does nothing, so the next digit appends.
void TCalkForm::RechnerNeueZahl()
{
    if (Status != csFirst)
        return;
    Status = csValid;
    Number = "0";
    Sign = ' ';
}

void TCalkForm::RechnerLoeschen()
{
    // Clears the entry and the pending operator but keeps Operand and the memory. With '='
    // pending, the next operator computes nothing and only re-reads Operand.
    Status = csFirst;
    Number = "0";
    Sign = ' ';
    Operator = '=';
}

// Executes the pending Operator at once, with Operand on the left and the display on the right,
// then makes o pending. For 2 + 3 *, pressing '*' shows 5, so there is no precedence.
void TCalkForm::RechnerOperator(unsigned char o)
{
    // Without a new entry, as with two operators in a row or after a function key, nothing is
    // computed: o only replaces the pending operator.
    if (Status == csValid) {
        Status = csFirst;
        long double r = RechnerLeseAnzeige();
        // With + or - pending, 200 + 10 % gives r = 20 and shows 220. With * or /, r is divided by
        // 100, so 200 * 10 % shows 20. With '=' or '%' pending, nothing is computed.
        if (o == '%') {
            if (Operator == '+' || Operator == '-')
                r = Operand * r / 100;
            else if (Operator == '*' || Operator == '/')
                r = r / 100;
        }
        switch (Operator) {
        case '+':
            RechnerZeigeWert(Operand + r);
            break;
        case '-':
            RechnerZeigeWert(Operand - r);
            break;
        case '*':
            RechnerZeigeWert(Operand * r);
            break;
        case '/':
            // Division by zero shows the error; Operand then reads 0 from "Error".
            if (r == 0)
                RechnerFehler();
            else
                RechnerZeigeWert(Operand / r);
            break;
        default:
            break;
        }
    }
    Operator = o;
    // Read after the result is shown, so Operand is the rounded display value.
    Operand = RechnerLeseAnzeige();
}

void TCalkForm::RechnerTaste(unsigned char c)
{
    // In the error state every command but 'C' becomes a blank, which no case handles, so only the
    // redraw runs.
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    if (Status == csError && c != 'C')
        c = ' ';

    // A function key ends the running entry: the shown value becomes the left
    // operand of the still pending operator.
    const auto ergebnisSteht = [this] {
        if (Status == csError)
            return;
        Operand = RechnerLeseAnzeige();
        Status = csFirst;
    };

    switch (c) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        RechnerNeueZahl();
        // Replaces a lone "0" so no leading zero stays ("0." is kept and extended); digits beyond
        // 255 characters are dropped.
        if (Number == "0")
            Number = QChar(c);
        else if (Number.size() < kMaxEingabe)
            Number += QChar(c);
        break;
    case '.':
    case ',':
        RechnerNeueZahl();
        // Comma and point both insert '.', and only once per number.
        if (!Number.contains('.') && Number.size() < kMaxEingabe)
            Number += '.';
        break;
    case 8:
    case 27:
        // Removes the last character and leaves "0" in place of the last one. Right after a
        // result, the entry is simply cleared to "0".
        RechnerNeueZahl();
        if (Number.size() == 1)
            Number = "0";
        else
            Number.chop(1);
        break;
    case '_':
    case 241:
        // Toggles only Sign and starts no new entry, so it also negates a shown result.
        Sign = Sign == '-' ? ' ' : '-';
        break;
    case '+': case '-': case '*': case '/': case '=': case '%': case 13:
        RechnerOperator(c);
        break;
    case 'C':
        RechnerLoeschen();
        break;
    case 'I':
        // Resultat is the value as displayed, sign included.
        Resultat = RechnerLeseAnzeige();
        break;
    // The memory commands act on the displayed value and then end the entry like a function key.
    // The "M " mark is drawn while MemReg is not 0.
    case 'L':
        MemReg = 0;
        ergebnisSteht();
        break;
    case 'X':
        MemReg = RechnerLeseAnzeige();
        ergebnisSteht();
        break;
    case 'A':
        MemReg = MemReg + RechnerLeseAnzeige();
        ergebnisSteht();
        break;
    case 'S':
        MemReg = MemReg - RechnerLeseAnzeige();
        ergebnisSteht();
        break;
    case 'R':
        // Starts a new entry if none is running and shows MemReg as that entry. The next operator
        // computes with it, and further digits append to it.
        RechnerNeueZahl();
        RechnerZeigeWert(MemReg);
        break;
    case 'P':
        RechnerNeueZahl();
        // Set as text, so later commands read back exactly the ten places shown.
        Number = "3.1415926536";
        Sign = ' ';
        ergebnisSteht();
        break;
    case 'N':
        RechnerZeigeWert(RundeGerade(RechnerLeseAnzeige()));
        ergebnisSteht();
        break;
    case 'Z':
        // Scales by 100, rounds with RundeGerade and scales back; 1.234 passes through 123.4.
        RechnerZeigeWert(RundeGerade(RechnerLeseAnzeige() * 100) / 100);
        ergebnisSteht();
        break;
    case 'K': {
        // Zero is caught before dividing and gives the error state.
        const long double v = RechnerLeseAnzeige();
        if (v == 0) {
            RechnerFehler();
            break;
        }
        RechnerNeueZahl();
        RechnerZeigeWert(1 / v);
        ergebnisSteht();
        break;
    }
    case 'W': {
        const long double v = RechnerLeseAnzeige();
        RechnerNeueZahl();
        RechnerZeigeWert(std::sqrt(v)); // a negative value gives NaN: the error state
        ergebnisSteht();
        break;
    }
    case 'Q': {
        const long double v = RechnerLeseAnzeige();
        RechnerNeueZahl();
        RechnerZeigeWert(v * v);
        ergebnisSteht();
        break;
    }
    default:
        break;
    }
    AnzeigeAuffrischen();
}

void TCalkForm::AnzeigeAuffrischen()
{
    // Two blanks take the mark's place when MemReg is 0, so the number does not shift.
    QString text = MemReg != 0 ? QStringLiteral("M ") : QStringLiteral("  ");
    if (Sign == '-')
        text += '-';
    ZahlEdit->setText(text + Number);
    ButtonEqual->setFocus(); // Enter always means "="
}

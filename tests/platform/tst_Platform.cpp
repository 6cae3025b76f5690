/*
 * Qt Test cases for the platform layer: German-style parsing of integers, floats and dates with
 * their error texts, fixed-point float formatting, half-to-even rounding, single-argument text
 * templates, ANSI byte conversion, message dialog buttons, exceptions escaping event handlers,
 * file error reasons and the ASCII byte scan. Each _data function supplies rows that the test
 * function of the same name reads back with QFETCH. The global format settings are state shared by
 * all tests, so cleanup resets them after every test function. Dialog tests prime a ModalSkript
 * before opening a modal box and then check what that box showed.
 */
#include "platform/Ansi.h"
#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Dialogs.h"
#include "platform/Fehler.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "support/ModalSkript.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QScopeGuard>

#include <cerrno>
#include <limits>

#include <unistd.h>

class tst_Platform : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs cleanup after every test function; FormatDeutsch undoes the point separator set
    // in strToFloatMitPunkt so later rows that parse "1,5" still see the comma.
    void cleanup() { FormatDeutsch(); }

    void nurAscii();
    void strToInt_data();
    void strToInt();
    void strToFloat_data();
    void strToFloat();
    void strToFloatMitPunkt();
    void strToDate_data();
    void strToDate();
    void floatToStrFixed_data();
    void floatToStrFixed();
    void floatToStrSonderwerte();
    void schriftenUndQtTexte();
    void rundeGerade_data();
    void rundeGerade();
    void formatText_data();
    void formatText();
    void ansiRundreise();
    void messageDlgKnoepfe_data();
    void messageDlgKnoepfe();
    void ausnahmeImHandlerLandetInFehlerbox();
    void dateiFehlerGrund_data();
    void dateiFehlerGrund();
    void dateiFehlerGrundErmittelt();
};

void tst_Platform::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<int>("wert");
    // Rows marked not valid must throw KonvertierFehler; their wert column is unused.
    QTest::newRow("plain") << "42" << true << 42;
    QTest::newRow("blanks around") << "  -7 " << true << -7;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    // The literal 2147483648 does not fit in int, so the minimum is written as a long long and
    // narrowed.
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("one beyond max") << "2147483648" << false << 0;
    QTest::newRow("far beyond") << "99999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    // The comma is the decimal separator, but a fraction is still no integer.
    QTest::newRow("decimal") << "1,5" << false << 0;
}

void tst_Platform::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    QFETCH(int, wert);
    if (gueltig) {
        QCOMPARE(StrToInt(text), wert);
        return;
    }
    try {
        StrToInt(text);
        QFAIL("no conversion error");
    } catch (const KonvertierFehler &fehler) {
        QCOMPARE(fehler.text(), QString("'%1' ist kein gültiger Integerwert").arg(text));
    }
}

void tst_Platform::strToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<double>("wert");
    QTest::newRow("comma") << "1,5" << true << 1.5;
    QTest::newRow("no fraction digits") << "3," << true << 3.0;
    QTest::newRow("no integer digits") << ",25" << true << 0.25;
    QTest::newRow("exponent") << "1E3" << true << 1000.0;
    QTest::newRow("negative exponent") << "-2,5e-2" << true << -0.025;
    QTest::newRow("point is not the separator") << "1.5" << false << 0.0;
    QTest::newRow("thousands point") << "1.234,5" << false << 0.0;
    QTest::newRow("bare exponent") << "1e" << false << 0.0;
    QTest::newRow("separator only") << "," << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
}

void tst_Platform::strToFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    QFETCH(double, wert);
    // Valid rows compare the long double result after narrowing it to double, so each expected
    // value must be exact in double.
    if (gueltig) {
        QCOMPARE(double(StrToFloat(text)), wert);
        return;
    }
    // The macro only checks the exception type; the second call below repeats the conversion to
    // compare the message text.
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, StrToFloat(text));
    try {
        StrToFloat(text);
    } catch (const KonvertierFehler &fehler) {
        QCOMPARE(fehler.text(), QString("'%1' ist kein gültiger Gleitkommawert").arg(text));
    }
}

void tst_Platform::strToFloatMitPunkt()
{
    // Switches the decimal separator to a point for this test only, so "1.5" parses and "1,5" is
    // rejected.
    FormatSettings().DecimalSeparator = '.';
    QCOMPARE(double(StrToFloat("1.5")), 1.5);
    QVERIFY_THROWS_EXCEPTION(KonvertierFehler, StrToFloat("1,5"));
    QCOMPARE(FloatToStrFixed(2.25L, 1), QString("2.3")); // a tie rounds away from zero
}

void tst_Platform::strToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("datum");
    QTest::newRow("full") << "02.10.2017" << QDate(2017, 10, 2);
    QTest::newRow("single digits") << "5.9.2018" << QDate(2018, 9, 5);
    QTest::newRow("leap day") << "29.02.2020" << QDate(2020, 2, 29);
    // An invalid QDate marks a row that must be rejected, here 29 February in a year that is not a
    // leap year.
    QTest::newRow("no leap day") << "29.02.2019" << QDate();
    QTest::newRow("month 13") << "01.13.2019" << QDate();
    QTest::newRow("two parts") << "01.10" << QDate();
    QTest::newRow("text") << "gestern" << QDate();
}

void tst_Platform::strToDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, datum);
    if (datum.isValid()) {
        QCOMPARE(StrToDate(text), datum);
        // The output is padded to ten characters, so 5.9.2018 prints as 05.09.2018: two-digit day,
        // point, two-digit month, point, four-digit year.
        QCOMPARE(DateToStr(datum).size(), 10);
        return;
    }
    try {
        StrToDate(text);
        QFAIL("no conversion error");
    } catch (const KonvertierFehler &fehler) {
        QCOMPARE(fehler.text(), QString("'%1' ist kein gültiges Datum").arg(text));
    }
}

void tst_Platform::floatToStrFixed_data()
{
    // Values as the number fields read them: the nearest extended value of the text.
    QTest::addColumn<QString>("wert");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("text");
    // 2,675 has no exact binary form, yet the expected text rounds up as the decimal text reads.
    QTest::newRow("2,675 tie up") << "2,675" << 2 << "2,68";
    QTest::newRow("1,005 tie up") << "1,005" << 2 << "1,01";
    QTest::newRow("0,125 exact tie away from zero") << "0,125" << 2 << "0,13";
    QTest::newRow("12,345 tie up") << "12,345" << 2 << "12,35";
    QTest::newRow("-2,675 tie away from zero") << "-2,675" << 2 << "-2,68";
    // 1e15 + 0,5 is a tie at zero decimals and rounds away from zero to 1000000000000001; at one
    // decimal the same value is kept unchanged.
    QTest::newRow("1e15 + 0,5 to a whole number") << "1000000000000000,5" << 0 << "1000000000000001";
    QTest::newRow("1e15 + 0,5 kept at one decimal") << "1000000000000000,5" << 1 << "1000000000000000,5";
    QTest::newRow("2,25 at one decimal") << "2,25" << 1 << "2,3";
    QTest::newRow("below the tie") << "2,67499" << 2 << "2,67";
    QTest::newRow("carry into a new digit") << "9,995" << 2 << "10,00";
    // A result that rounds to zero is printed without a minus sign, both here and in the next row.
    QTest::newRow("-0,125 to a whole number loses the sign") << "-0,125" << 0 << "0";
    QTest::newRow("rounded to zero") << "-0,001" << 2 << "0,00";
    QTest::newRow("small value rounds up") << "0,005" << 2 << "0,01";
    QTest::newRow("far below the last decimal") << "0,0000001" << 2 << "0,00";
    QTest::newRow("trailing zeros") << "1,5" << 2 << "1,50";
    QTest::newRow("seven digits") << "1234567,891" << 1 << "1234567,9";
    // Only 18 significant digits are kept: the 24-digit input rounds at its eighteenth digit
    // (…678|901 becomes …679) and the remaining six places are printed as zeros.
    QTest::newRow("beyond 18 digits: zeros, no exponent")
        << "123456789012345678901234" << 2 << "123456789012345679000000,00";
    // Large powers of ten are printed in full, with no exponent.
    QTest::newRow("1e57 plain") << "1" + QString(57, '0') << 2 << "1" + QString(57, '0') + ",00";
    QTest::newRow("1e60 plain") << "1" + QString(60, '0') << 0 << "1" + QString(60, '0');
}

void tst_Platform::floatToStrFixed()
{
    QFETCH(QString, wert);
    QFETCH(int, stellen);
    QFETCH(QString, text);
    // The value passes through StrToFloat first, so every row depends on the comma separator that
    // cleanup restores.
    QCOMPARE(FloatToStrFixed(StrToFloat(wert), stellen), text);
}

void tst_Platform::schriftenUndQtTexte()
{
    // The application object loads the faces the windows are laid out for and Qt's German texts.
    QCOMPARE(QFontInfo(QFont("Arial")).family(), QString("Liberation Sans"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QString("&Kopieren"));
    // The Tahoma and MS Sans Serif checks need Wine's font files, so the test is skipped when they
    // are absent.
    if (!QFile::exists("/usr/share/wine/fonts/tahoma.ttf"))
        QSKIP("Wine's fonts (fonts-wine) are not installed");
    QCOMPARE(QFontInfo(QFont("Tahoma")).family(), QString("Tahoma"));
    QFont fett("Tahoma");
    fett.setBold(true);
    QVERIFY(QFontInfo(fett).bold());
    QCOMPARE(QFontInfo(QFont("MS Sans Serif")).family(), QString("MS Sans Serif"));
}

void tst_Platform::floatToStrSonderwerte()
{
    QCOMPARE(FloatToStrFixed(0.0L, 3), QString("0,000"));
    // Infinity prints as INF, whatever number of decimals is asked for.
    QCOMPARE(FloatToStrFixed(std::numeric_limits<long double>::infinity(), 2), QString("INF"));
    // The largest long double is printed in full at zero decimals, giving 4933 characters.
    QCOMPARE(FloatToStrFixed(std::numeric_limits<long double>::max(), 0).size(), 4933);
    QCOMPARE(FloatToStr(0.1L), QString("0,1"));
    QCOMPARE(FloatToStr(52.28L), QString("52,28"));
}

void tst_Platform::rundeGerade_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<long long>("gerundet");
    // RoundGerade rounds ties to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2, 88.5 to 88),
    // unlike FloatToStrFixed, which rounds ties away from zero; 2.51 is not a tie and goes to 3.
    QTest::newRow("2.5 to 2") << 2.5 << 2LL;
    QTest::newRow("3.5 to 4") << 3.5 << 4LL;
    QTest::newRow("-2.5 to -2") << -2.5 << -2LL;
    QTest::newRow("2.51 to 3") << 2.51 << 3LL;
    QTest::newRow("88.5 to 88") << 88.5 << 88LL;
}

void tst_Platform::rundeGerade()
{
    QFETCH(double, wert);
    QFETCH(long long, gerundet);
    QCOMPARE(RoundGerade(wert), gerundet);
}

void tst_Platform::formatText_data()
{
    QTest::addColumn<QString>("vorlage");
    QTest::addColumn<QString>("ergebnis"); // empty: a format error
    QTest::newRow("one %s") << "Wert %s zu groß" << "Wert 5 zu groß";
    QTest::newRow("no %s") << "Zu groß" << "Zu groß";
    // %% stands for a literal percent sign.
    QTest::newRow("percent sign") << "%s %%" << "5 %";
    // FormatText takes one argument, so a second %s, any other conversion such as %d, and a lone
    // trailing % each raise FormatFehler.
    QTest::newRow("second %s") << "%s und %s" << "";
    QTest::newRow("%d") << "Wert %d" << "";
    QTest::newRow("trailing %") << "Wert %" << "";
}

void tst_Platform::formatText()
{
    QFETCH(QString, vorlage);
    QFETCH(QString, ergebnis);
    if (!ergebnis.isEmpty()) {
        QCOMPARE(FormatText(vorlage, "5"), ergebnis);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(FormatFehler, FormatText(vorlage, "5"));
}

void tst_Platform::ansiRundreise()
{
    const QString text = QString::fromUtf8("Grüße € ‚x‘ Œ ß");
    const QByteArray bytes = TextZuAnsi(text);
    // The conversion produces one byte per character, including € and the typographic quotes.
    QCOMPARE(bytes.size(), text.size());
    QCOMPARE(static_cast<unsigned char>(bytes[text.indexOf(QChar(0xDF))]), 0xDF);
    // The euro sign is expected at byte 0x80, outside Latin-1.
    QCOMPARE(static_cast<unsigned char>(bytes[text.indexOf(QChar(0x20AC))]), 0x80); // €
    QCOMPARE(AnsiZuText(bytes), text);
    // A character with no single-byte form becomes '?', and IstAnsiDarstellbar reports it as not
    // representable.
    QCOMPARE(TextZuAnsi(QString::fromUtf8("Ω")), QByteArray("?"));
    QVERIFY(!IstAnsiDarstellbar(QString::fromUtf8("Ω")));
    // every byte comes back as itself
    QByteArray alle;
    // Every one of the 256 byte values must survive the trip to text and back unchanged.
    for (int b = 0; b < 256; ++b)
        alle += char(b);
    QCOMPARE(TextZuAnsi(AnsiZuText(alle)), alle);
}

void tst_Platform::messageDlgKnoepfe_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("jaNein");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QStringList>("knoepfe");
    QTest::newRow("warning with OK") << int(MeldungsArt::Warnung) << false << "Warnung" << QStringList{"OK"};
    QTest::newRow("warning with yes/no") << int(MeldungsArt::Warnung) << true << "Warnung"
                                         << QStringList{"&Ja", "&Nein"};
    QTest::newRow("confirmation") << int(MeldungsArt::Bestaetigung) << true << QString::fromUtf8("Bestätigen")
                                  << QStringList{"&Ja", "&Nein"};
    QTest::newRow("information") << int(MeldungsArt::Information) << false << "Informationen"
                                  << QStringList{"OK"};
}

void tst_Platform::messageDlgKnoepfe()
{
    QFETCH(int, art);
    QFETCH(bool, jaNein);
    QFETCH(QString, titel);
    QFETCH(QStringList, knoepfe);
    ModalSkript skript;
    // The script is primed before MessageDlg because the modal dialog blocks until it is answered;
    // yes/no boxes are answered with &Nein and the others with OK.
    skript.klicke(jaNein ? "&Nein" : "OK");
    const int ergebnis = MessageDlg("Text", MeldungsArt(art), jaNein ? MeldungsKnoepfe::JaNein : MeldungsKnoepfe::Ok);
    // The clicked button decides the result: mrNo for &Nein, mrOk for OK.
    QCOMPARE(ergebnis, jaNein ? int(mrNo) : int(mrOk));
    // Exactly one dialog must appear, with the title and button labels that match its kind.
    QCOMPARE(skript.gesehen().size(), 1);
    QCOMPARE(skript.gesehen()[0].titel, titel);
    QCOMPARE(skript.gesehen()[0].knoepfe, knoepfe);
    QCOMPARE(skript.gesehen()[0].text, QString("Text"));
}

namespace {

// An object whose event handler fails, as a handler of the program may.
class Werfer : public QObject
{
public:
    // Only QEvent::User throws; every other event goes to the QObject handler as usual.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw KonvertierFehler("'y' ist kein gültiger Integerwert");
        return QObject::event(e);
    }
};

} // namespace

// A button's click handler and any other event handler: the exception ends
// in the error box with the program's title, and the program goes on.
void tst_Platform::ausnahmeImHandlerLandetInFehlerbox()
{
    TBitBtn knopf;
    QObject::connect(&knopf, &TBitBtn::OnClick, [] { throw KonvertierFehler("'x' ist kein gültiger Integerwert"); });
    Werfer werfer;
    ModalSkript skript;
    // One OK is queued for each of the two error boxes, the first from the click handler and the
    // second from the event.
    skript.klicke("OK").klicke("OK");
    QTest::mouseClick(&knopf, Qt::LeftButton);
    QEvent ereignis(QEvent::User);
    // sendEvent must still return true, which shows the exception was caught and reported rather
    // than left to end the program.
    QVERIFY(QCoreApplication::sendEvent(&werfer, &ereignis));
    QCOMPARE(skript.gesehen().size(), 2);
    QCOMPARE(skript.gesehen()[0].text, QString("'x' ist kein gültiger Integerwert"));
    QCOMPARE(skript.gesehen()[0].titel, QString("DOZA-Krumex")); // the program, not the binary
    QCOMPARE(skript.gesehen()[1].text, QString("'y' ist kein gültiger Integerwert"));
    QCOMPARE(skript.unerwartet(), 0);
}


void tst_Platform::dateiFehlerGrund_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("grund");
    QTest::newRow("no permission") << EACCES << "Es fehlt die Berechtigung dazu.";
    QTest::newRow("disk full") << ENOSPC << "Der Datenträger ist voll.";
    // An exceeded quota is reported with the same text as a full disk.
    QTest::newRow("quota counts as full") << EDQUOT << "Der Datenträger ist voll.";
    QTest::newRow("read-only medium") << EROFS << "Der Datenträger ist schreibgeschützt.";
    QTest::newRow("folder missing") << ENOENT << "Der Ordner ist nicht vorhanden.";
}

void tst_Platform::dateiFehlerGrund()
{
    QFETCH(int, nummer);
    QFETCH(QString, grund);
    QCOMPARE(DateiFehlerGrund("/irgendwo/datei.xls", nummer), grund);
}

// Without an error number the reason is read off the file system.
void tst_Platform::dateiFehlerGrundErmittelt()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // The missing subfolder "fehlt" is detected from the file system.
    QCOMPARE(DateiFehlerGrund(ordner.filePath("fehlt/datei.csv")), QString("Der Ordner ist nicht vorhanden."));
    // A path that names an existing folder gets its own reason.
    QCOMPARE(DateiFehlerGrund(ordner.path()), QString("Der Name bezeichnet einen Ordner."));
    // The root user is not stopped by permission bits, so the permission check is made only for
    // other users.
    if (::geteuid() != 0) {
        // Removing write permission makes creating neu.csv fail; the scope guard restores write
        // permission so QTemporaryDir can still delete the folder.
        QFile::setPermissions(ordner.path(), QFile::ReadOwner | QFile::ExeOwner);
        const auto zurueck = qScopeGuard([&] { QFile::setPermissions(ordner.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        QCOMPARE(DateiFehlerGrund(ordner.filePath("neu.csv")), QString("Es fehlt die Berechtigung dazu."));
    }
    // An unknown error number is reported with the number itself and not with a missing-file text,
    // even though neu.csv does not exist.
    const QString grund = DateiFehlerGrund(ordner.filePath("neu.csv"), 12345);
    QVERIFY2(!grund.contains("No such") && grund.contains("12345"), qPrintable(grund));
}

// Eight bytes at a time and the rest one by one: a byte above 0x7F is found
// at every place of texts of every length around those steps, 0x7F is none.
void tst_Platform::nurAscii()
{
    // An empty text counts as ASCII.
    QVERIFY(NurAscii({}));
    for (size_t laenge = 1; laenge <= 20; ++laenge) {
        // 0x7F is the highest ASCII byte, so a text made only of it must pass; lengths up to 20
        // cover two full 8-byte steps and every remainder.
        const std::string ascii(laenge, '\x7F');
        QVERIFY2(NurAscii(ascii), qPrintable(QString::number(laenge)));
        for (size_t stelle = 0; stelle < laenge; ++stelle)
            for (const char hoch : {'\x80', '\xFC', '\xFF'}) {
                std::string text = ascii;
                text[stelle] = hoch;
                QVERIFY2(!NurAscii(text), qPrintable(QString("%1 at %2").arg(laenge).arg(stelle)));
            }
    }
}

KRUMEX_TEST_MAIN(tst_Platform)
#include "tst_Platform.moc"

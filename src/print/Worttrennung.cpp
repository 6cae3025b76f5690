#include "print/Worttrennung.h"

#include "platform/Canvas.h"

#include <QStringView>

namespace {

bool IstSatzzeichen(QChar c)
{
    return c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

// The text being broken, with its characters counted from 1; outside the
// text every character is 0, which belongs to no class.
class Text
{
public:
    explicit Text(const QString &text) : m_text(text) {}
    QChar operator()(int i) const { return i >= 1 && i <= m_text.size() ? m_text.at(i - 1) : QChar(); }
    int Laenge() const { return int(m_text.size()); }
    bool Punkte(int von, int anzahl) const
    {
        for (int i = von; i < von + anzahl; ++i)
            if ((*this)(i) != '.')
                return false;
        return true;
    }

private:
    const QString &m_text;
};

bool ImWort(const Text &c, int p)
{
    if (p >= c.Laenge())
        return false;
    return (IstBuchstabe(c(p)) && IstBuchstabeOderSatzzeichen(c(p + 1))) ||
           (IstBuchstabe(c(p - 1)) && c.Punkte(p, 3)) || (IstBuchstabe(c(p - 2)) && c.Punkte(p - 1, 3));
}

bool InZahl(const Text &c, int p)
{
    if (p >= c.Laenge())
        return false;
    return (IstZiffer(c(p)) && IstZifferOderSatzzeichen(c(p + 1))) ||
           (IstZiffer(c(p - 1)) && c.Punkte(p, 3)) || (IstZiffer(c(p - 2)) && c.Punkte(p - 1, 3));
}

bool AnEllipse(const Text &c, int p)
{
    if (p >= c.Laenge())
        return false;
    return (c(p - 1) != '.' && c.Punkte(p, 3) && c(p + 3) != '.') ||
           (c(p - 2) != '.' && c.Punkte(p - 1, 3) && c(p + 2) != '.');
}

// The letters of w (counted from 1) from von to bis, read from the first
// letter on where von lies before it.
QStringView Gruppe(const QString &w, int von, int bis)
{
    von = std::max(von, 1);
    if (bis < von)
        return {};
    return QStringView(w).mid(von - 1, bis - von + 1);
}

QChar Buchstabe(const QString &w, int k)
{
    return k >= 1 && k <= w.size() ? w.at(k - 1) : QChar();
}

// Syllable split of the word around p. True with p at the next line's first
// character; false with p before the word, which then goes to the next line.
bool Silbentrennung(const Text &c, int &p, int &fallback)
{
    int s = p;
    while (s > 1 && IstBuchstabe(c(s - 1)))
        --s;
    int e = p;
    while (e < c.Laenge() && IstBuchstabe(c(e + 1)))
        ++e;
    fallback = p + 1 - s;

    QString w;
    for (int i = s; i <= e; ++i) {
        const QChar z = c(i);
        w += (z >= 'A' && z <= 'Z') ? z.toLower() : z; // Ä, Ö, Ü keep their case
    }
    const int n = int(w.size());
    const int m = MindestTrennstelle(w.left(6));

    static const QStringList doppelvokale{"ei", "au", "äu", "eu", "ai"};
    static const QStringList gruppen{"ch", "sh", "ph", "rh", "th", "ck"};
    int k = n;
    while (p < s + k - 1) {
        while (k > 1 && !IstVokal(Buchstabe(w, k)))
            --k;
        if (k > 1) {
            const QStringView paar = Gruppe(w, k - 1, k);
            if (doppelvokale.contains(paar))
                k -= 2;
            else if (paar == u"ie" && k > 2 && !IstVokal(Buchstabe(w, k - 2)))
                k -= 2;
            else
                k -= 1;
        }
        if (IstVokal(Buchstabe(w, k)))
            continue;
        if (Gruppe(w, k - 2, k) == u"sch")
            k -= 3;
        else if (gruppen.contains(Gruppe(w, k - 1, k)))
            k -= 2;
        else
            k -= 1;
    }
    // At least m letters stay and at least two go to the next line.
    p = m <= k && k < n - 1 ? s + k : s - 1;
    return m <= k && k < n - 1;
}

} // namespace

bool IstBuchstabe(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == u'Ä' || u == u'Ö' || u == u'Ü' ||
           u == u'ß' || u == u'ä' || u == u'ö' || u == u'ü';
}

bool IstWortBuchstabe(QChar c)
{
    return IstBuchstabe(c);
}

bool IstBuchstabeOderSatzzeichen(QChar c)
{
    return IstBuchstabe(c) || IstSatzzeichen(c);
}

bool IstVokal(QChar c)
{
    static const QString vokale = QStringLiteral("AEIOUYaeiouyÄÖÜäöü");
    return !c.isNull() && vokale.contains(c);
}

bool IstZiffer(QChar c)
{
    return c >= '0' && c <= '9';
}

bool IstZifferOderTrenner(QChar c)
{
    return IstZiffer(c) || c == ',' || c == '.';
}

bool IstZifferOderSatzzeichen(QChar c)
{
    return IstZiffer(c) || IstSatzzeichen(c);
}

int MindestTrennstelle(const QString &wort)
{
    struct Vorsilbe
    {
        const char16_t *text;
        int wert;
    };
    // By first letter; within a letter the first prefix that matches wins,
    // so some rows (Bei, mono, tran, trans, the second abs) never apply.
    static const QList<std::pair<QChar, QList<Vorsilbe>>> tabelle{
        {'a',
         {{u"abs", 3},
          {u"abs", 3},
          {u"ana", 3},
          {u"ant", 3},
          {u"aph", 3},
          {u"arsch", 5},
          {u"auf", 3},
          {u"aus", 3},
          {u"acht", 4}}},
        {'b', {{u"bei", 3}, {u"Bei", 3}, {u"bin", 3}}},
        {'c', {{u"cis", 3}}},
        {'d', {{u"dar", 3}, {u"des", 3}, {u"dia", 3}, {u"dif", 3}, {u"dis", 3}, {u"durch", 5}, {u"drei", 3}}},
        {'e', {{u"ent", 3}, {u"erst", 4}, {u"erz", 3}, {u"elf", 3}}},
        {'f', {{u"fehl", 4}, {u"fern", 4}, {u"fort", 4}, {u"für", 3}, {u"fünf", 4}}},
        {'h', {{u"heim", 4}, {u"her", 3}, {u"hin", 3}}},
        {'k', {{u"kol", 3}, {u"kom", 3}, {u"kon", 3}, {u"kor", 3}}},
        {'m', {{u"miss", 4}, {u"mon", 3}, {u"mono", 4}, {u"mords", 5}, {u"möch", 4}}},
        {'n', {{u"nach", 4}, {u"neo", 3}, {u"non", 3}, {u"null", 4}, {u"neun", 4}}},
        {'o', {{u"oli", 3}}},
        {'p', {{u"pan", 3}, {u"per", 3}, {u"pla", 3}, {u"post", 4}, {u"pro", 3}, {u"prä", 3}, {u"pseu", 4}}},
        {'q', {{u"qua", 3}}},
        {'r', {{u"red", 3}}},
        {'s',
         {{u"stock", 5},
          {u"sub", 3},
          {u"suf", 3},
          {u"sug", 3},
          {u"suk", 3},
          {u"sup", 3},
          {u"sur", 3},
          {u"syl", 3},
          {u"sym", 3},
          {u"syn", 3},
          {u"sechs", 5},
          {u"sex", 3}}},
        {'t', {{u"tra", 3}, {u"tran", 4}, {u"trans", 5}, {u"tri", 3}}},
        {'v', {{u"ver", 3}, {u"vor", 3}, {u"vier", 4}}},
        {'w', {{u"weg", 3}, {u"wie", 3}}},
        {'z', {{u"zer", 3}, {u"zir", 3}, {u"zis", 3}, {u"zwei", 4}, {u"zehn", 4}}},
        {u'ä', {{u"äqu", 3}}},
    };
    const QString w = wort.left(6);
    if (w.isEmpty())
        return 2;
    QChar erster = w.at(0);
    if (erster >= 'A' && erster <= 'Z')
        erster = erster.toLower();
    // "ein" counts only before a consonant: Ein-kauf, but Ei-er.
    if (erster == 'e' && w.startsWith(u"ein", Qt::CaseInsensitive) && w.size() > 3 && !IstVokal(w.at(3)))
        return 3;
    for (const auto &[buchstabe, vorsilben] : tabelle) {
        if (buchstabe != erster)
            continue;
        for (const Vorsilbe &v : vorsilben)
            if (w.startsWith(QStringView(v.text), Qt::CaseInsensitive))
                return v.wert;
        break;
    }
    return 2;
}

int PassendeZeichen(const TTextBreite &breite, int breitePixel, const QString &text)
{
    int n = 0;
    while (n < text.size() && breite(text.left(n + 1)) <= breitePixel)
        ++n;
    return n;
}

int TrennPosition(const TTextBreite &breite, int breitePixel, const QString &text, bool silbentrennung)
{
    const Text c(text);
    const int L = c.Laenge();
    if (breite(text) < breitePixel)
        return L;
    int p = PassendeZeichen(breite, breitePixel, text);
    int fallback = p;
    // Room for a hyphen. In a font whose hyphen is wider than the letter it
    // replaces, one step back may not be enough: step back until it fits, and
    // let the hard break follow (in a fixed-width font both stay as they were).
    while (IstBuchstabe(c(p)) && IstBuchstabeOderSatzzeichen(c(p + 1)) &&
           breite(text.left(p) + '-') > breitePixel) {
        --p;
        fallback = std::min(fallback, p + 1);
    }

    const bool wort = ImWort(c, p);
    const bool zahl = !wort && InZahl(c, p);
    const bool ellipse = !wort && !zahl && AnEllipse(c, p);
    if (ellipse) {
        while (c(p) == '.') // the three dots go to the next line
            --p;
    } else if (zahl) {
        while (IstZifferOderTrenner(c(p))) // the number with its sign goes to the next line
            --p;
        if (c(p) == '-')
            --p;
    } else if (wort && !silbentrennung) {
        while (IstBuchstabe(c(p)))
            --p;
    } else if (wort && Silbentrennung(c, p, fallback)) {
        return p;
    }
    if (p == 0 && L > 0)
        return fallback;
    return p;
}

int TrennPosition(const TCanvas &canvas, int breitePixel, const QString &text, bool silbentrennung)
{
    return TrennPosition([&canvas](const QString &t) { return canvas.TextWidth(t); }, breitePixel, text,
                         silbentrennung);
}

QString Trimmen(const QString &text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text.at(anfang).unicode() <= ' ')
        ++anfang;
    while (ende > anfang && text.at(ende - 1).unicode() <= ' ')
        --ende;
    return text.mid(anfang, ende - anfang);
}

QString ZeileAbtrennen(const TTextBreite &breite, int breitePixel, QString &rest, bool silbentrennung)
{
    // At least one character a line: with a first character wider than the
    // line, TrennPosition gives 0 (or 1 between two letters, which the
    // hyphen would take back), and the rest would stay as it was for ever.
    const int t = std::max(1, TrennPosition(breite, breitePixel, rest, silbentrennung));
    const bool trennstrich =
        t >= 2 && t < rest.size() && IstWortBuchstabe(rest.at(t - 1)) && IstWortBuchstabe(rest.at(t));
    QString zeile;
    if (trennstrich) {
        zeile = Trimmen(rest.left(t - 1)) + '-';
        rest = rest.mid(t - 1);
    } else {
        zeile = Trimmen(rest.left(t));
        rest = rest.mid(t);
    }
    rest = Trimmen(rest);
    return zeile;
}

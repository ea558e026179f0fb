#pragma once
// What the open-edit table knows: the public member functions of the string
// grid, its base and the column grid, read from their headers, each either
// run in the table (OpCase::Members) or named here as changing no cell, row
// or column, with the one word that says why. A member added to a header
// fails GridOpenEdit.TheTableKnowsEveryPublicOperation until it is one or the
// other. The header reader below also serves the test that each member sits
// under a group naming the file that defines it (ZvGridHeaderGroupsTest.cpp).

#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <vector>

namespace openedit {

struct Unchanging {
    const char* Reason;
    const char* Members;   // separated by spaces
};

// clang-format off
inline const std::vector<Unchanging> kChangesNoCell = {
};
// clang-format on

// A header is a few thousand lines: a file past this is not the header meant.
constexpr qint64 kHeaderBound = 1 << 20;

// The text of the header at Path, within the bound.
inline QString HeaderText(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot open " + Path.toStdString());
    if (f.size() > kHeaderBound)
        throw std::runtime_error(Path.toStdString() + " is larger than " + std::to_string(kHeaderBound) + " bytes");
    return QString::fromUtf8(f.read(kHeaderBound));
}

// A member function as a class declares it: where its declaration ends in
// the header's text (an offset, so that the comment lines around it can be
// read), its access, and whether it comes with a body.
struct TDeclared {
    QString Name;
    QString Access;
    qsizetype At = 0;
    bool Body = false;
    QString Statement;   // up to its body or semicolon, comments blanked
};

// Every member function Class (a nested class by its full name, "TOuter::TInner")
// declares in Text, in order, overloads each time. Comments are blanked
// in place, so an offset in the result is one in Text; constructors,
// destructors and operators are left out.
inline std::vector<TDeclared> DeclaredMembers(const QString& Text, const QString& Class, const QString& Path = {})
{
    QString text = Text;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        qsizetype end = -1;
        if (text[i] == u'/' && text[i + 1] == u'/') {
            end = text.indexOf(u'\n', i);
            if (end < 0) end = text.size();
        } else if (text[i] == u'/' && text[i + 1] == u'*') {
            end = text.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? text.size() : end + 2;
        }
        if (end < 0) continue;
        for (qsizetype j = i; j < end; ++j)
            if (text[j] != u'\n') text[j] = u' ';
        i = end - 1;
    }
    const QString shortName = Class.section(QStringLiteral("::"), -1);
    QString access;
    qsizetype start = -1;
    for (const QString& kw : {QStringLiteral("class "), QStringLiteral("struct ")}) {
        qsizetype at = 0;
        while ((at = text.indexOf(kw + Class, at)) >= 0) {
            const qsizetype after = at + kw.size() + Class.size();
            const QChar next = after < text.size() ? text[after] : QChar(u';');
            const bool nested = text.mid(after, 2) == QStringLiteral("::");
            const qsizetype brace = text.indexOf(u'{', after);
            const qsizetype semi = text.indexOf(u';', after);
            if (!next.isLetterOrNumber() && next != u'_' && !nested && brace >= 0 && (semi < 0 || brace < semi)) {
                start = brace + 1;
                access = kw.startsWith(u's') ? QStringLiteral("public") : QStringLiteral("private");
                break;
            }
            at = after;
        }
        if (start >= 0) break;
    }
    if (start < 0) throw std::runtime_error("no class " + Class.toStdString() + " in " + Path.toStdString());

    std::vector<TDeclared> members;
    QString stmt;
    const auto take = [&](qsizetype At, bool Brace) {
        const QString s = stmt.trimmed();
        stmt.clear();
        if (s.isEmpty()) return;
        for (const char* skip : {"using ", "friend ", "typedef ", "enum ", "struct ", "class "})
            if (s.startsWith(QLatin1String(skip))) return;
        int angle = 0;
        for (qsizetype j = 0; j < s.size(); ++j) {
            if (s[j] == u'<') ++angle;
            else if (s[j] == u'>') --angle;
            else if (s[j] == u'=' && angle == 0) return;   // a field with its initialiser
            else if (s[j] == u'(' && angle == 0) {
                qsizetype e = j;
                while (e > 0 && s[e - 1].isSpace()) --e;
                qsizetype b = e;
                while (b > 0 && (s[b - 1].isLetterOrNumber() || s[b - 1] == u'_')) --b;
                const QString name = s.mid(b, e - b);
                const bool tilde = b > 0 && s[b - 1] == u'~';
                if (!name.isEmpty() && !tilde && name != shortName && name != QStringLiteral("operator"))
                    members.push_back({name, access, At, Brace && s.count(u'(') == s.count(u')'), s});
                return;
            }
        }
    };
    int depth = 1;
    for (qsizetype i = start; i < text.size() && depth > 0; ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            if (depth == 1) take(i, true);
            ++depth;
        } else if (c == u'}') {
            --depth;
        } else if (depth == 1) {
            if (c == u';') {
                take(i, false);
                continue;
            }
            stmt += c;
            const QString t = stmt.trimmed();
            for (const char* a : {"public", "protected", "private"})
                if (t == QLatin1String(a) + QLatin1Char(':')) {
                    access = QLatin1String(a);
                    stmt.clear();
                }
        }
    }
    return members;
}

// The names of the public member functions Class declares in the header at
// Path (overloads once each). An inline body counts as its declaration.
inline QStringList PublicMembers(const QString& Path, const QString& Class)
{
    QStringList names;
    for (const TDeclared& m : DeclaredMembers(HeaderText(Path), Class, Path))
        if (m.Access == QStringLiteral("public") && !names.contains(m.Name)) names << m.Name;
    return names;
}

// The members an entry names, one by one.
inline QStringList MemberNames(const char* Members)
{
    return QString::fromLatin1(Members).split(u' ', Qt::SkipEmptyParts);
}

} // namespace openedit

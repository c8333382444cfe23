// The font list of Setup Options with many families: folding the font
// database's names to plain ones, filling the drop-down list, and finding the
// document's family in it. Each is timed beside the plain way of doing it (a
// list searched for every name; one item added at a time; every entry turned
// to capitals and compared), which is what the figures are compared against.
#include "WidgetsBenchMain.h"
#include "platform/FontFamilies.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace
{

// n families as a font database reports them: every third one also made by a
// second foundry, listed foundry-qualified before and after its plain name.
QStringList reportedFamilies(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("Family %1 Sans").arg(i);
        if (i % 3 == 0)
            names << name + QStringLiteral(" [urw]");
        names << name;
        if (i % 3 == 0)
            names << name + QStringLiteral(" [UKWN]");
    }
    return names;
}

void foldPlainNames(benchmark::State &state)
{
    const QStringList reported = reportedFamilies(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(plainFamilyNames(reported));
}

void foldByListSearch(benchmark::State &state)
{
    const QStringList reported = reportedFamilies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList names;
        for (const QString &family : reported) {
            QString name = family;
            if (const qsizetype open = name.lastIndexOf(QStringLiteral(" ["));
                open > 0 && name.endsWith(u']'))
                name.truncate(open);
            if (!names.contains(name))
                names << name;
        }
        benchmark::DoNotOptimize(names);
    }
}

void fillAllAtOnce(benchmark::State &state)
{
    const QStringList families = plainFamilyNames(reportedFamilies(int(state.range(0))));
    QComboBox list;
    for (auto _ : state) {
        list.clear();
        list.addItems(families);
    }
}

void fillOneByOne(benchmark::State &state)
{
    const QStringList families = plainFamilyNames(reportedFamilies(int(state.range(0))));
    QComboBox list;
    for (auto _ : state) {
        list.clear();
        for (const QString &family : families)
            list.addItem(family);
    }
}

// The document's family is the last one, written in capitals.
void findByFindText(benchmark::State &state)
{
    const QStringList families = plainFamilyNames(reportedFamilies(int(state.range(0))));
    QComboBox list;
    list.addItems(families);
    const QString wanted = families.constLast().toUpper();
    for (auto _ : state)
        benchmark::DoNotOptimize(list.findText(wanted, Qt::MatchFixedString));
}

void findByCapitals(benchmark::State &state)
{
    const QStringList families = plainFamilyNames(reportedFamilies(int(state.range(0))));
    QComboBox list;
    list.addItems(families);
    const QString wanted = families.constLast().toUpper();
    for (auto _ : state) {
        int found = -1;
        for (int i = 0; i < list.count() && found < 0; ++i) {
            if (list.itemText(i).toUpper() == wanted)
                found = i;
        }
        benchmark::DoNotOptimize(found);
    }
}

// LoadFontList's own source: the families this machine has.
void systemFamilies(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fontFamilies());
    state.counters["families"] = double(fontFamilies().size());
}

BENCHMARK(foldPlainNames)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(foldByListSearch)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(fillAllAtOnce)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(fillOneByOne)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(findByFindText)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(findByCapitals)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(systemFamilies)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetsBenchmarks(argc, argv);
}

// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/SortedList.h"

#include <algorithm>

namespace kax {

// Sorts a copy of the entries before filling the list; entries whose texts differ only in case
// keep the order they were given in.
void fillSorted(QComboBox& list, std::vector<ListEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const ListEntry& a, const ListEntry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    list.clear();
    for (const ListEntry& entry : entries) list.addItem(entry.text, entry.data);
}

// findData gives -1 when nothing matches, and index -1 clears the selection.
void selectByData(QComboBox& list, int data) {
    list.setCurrentIndex(list.findData(data));
}

} // namespace kax

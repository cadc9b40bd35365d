// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drop-down lists of the sheet keep their entries sorted by text, each with a number as its
// item data, and select by that number.

#include <QComboBox>
#include <QString>
#include <vector>

namespace kax {

struct ListEntry {
    QString text;
    int data;
};

// Replaces the entries, sorted by text without regard to case.
void fillSorted(QComboBox& list, std::vector<ListEntry> entries);
// Selects the entry whose item data is data; no entry at all when none has it.
void selectByData(QComboBox& list, int data);

} // namespace kax

// Large results tables are parsed in slices on several threads: the table's bytes are cut at line
// starts into slices of about equal size, each slice is read on its own, and the reader joins
// the slices in order, so that the outcome (records kept, the first failing line) is the one a
// single pass gives. A small table is one slice, read on the calling thread.
#pragma once

#include <QByteArrayView>

#include <functional>
#include <vector>

class ResultsTableSlices
{
public:
    /// The slices of `data`: their start offsets, then the length of the data. One slice for data
    /// below twice the slice size, at most a few per physical core.
    static std::vector<qsizetype> boundaries(QByteArrayView data, bool utf8);
    /// Calls `read`(k) for every slice k of `count`, on up to one thread per physical core, each
    /// taking the next slice when done with one. `read` must touch nothing another slice
    /// touches; a slice that runs out of memory makes this throw std::bad_alloc once all slices
    /// ended.
    static void run(int count, const std::function<void(int)> &read);

    /// The smallest slice in bytes (1 MiB unless set); tests make it small to parse tiny tables
    /// in many slices.
    static qsizetype sliceBytes();
    static void setSliceBytes(qsizetype bytes);
};

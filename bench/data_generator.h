#pragma once
#include "state/data_set.h"

// A large, plausible data set: documents with lines, items, parties and payments spread over
// several firms. Records are made from their stored forms, so the data set reads and writes
// exactly what a user's would.
struct GeneratorSize {
    int firms = 5;
    int documents = 100'000;
    int linesPerDocument = 5;
    int items = 5'000;
    int parties = 5'000;
    int payments = 100'000;
};

DataSet generateDataSet(const GeneratorSize& size);

#pragma once

// A share of a long table of QtTest rows, so that ctest can run the table as several entries side
// by side: with the environment variable set to "k/n", a table keeps every n-th row from the k-th
// (counted from 0); unset, it keeps them all.
class TestShard {
public:
    // Reads `variable`. False, keeping the shard of all rows, when it is set but not "k/n" with
    // 0 <= k < n: a typo would otherwise run one shard in every entry and leave the others unchecked.
    bool read(const char* variable);
    bool keeps(int row) const { return row % m_count == m_index; }

private:
    int m_index = 0;
    int m_count = 1;
};

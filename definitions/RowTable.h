#pragma once

#include <cstddef>

namespace ZUN {

// A read-only view over the rows of a table that is data of one source file: a whole array, or a
// copy with rows of its own (as tests make). It holds no row; the rows outlive it.
template <typename Row> class RowTable {
public:
    template <std::size_t N>
    constexpr RowTable(const Row (&rows)[N])
        : m_rows(rows)
        , m_count(N) {}
    constexpr RowTable(const Row* rows, std::size_t count)
        : m_rows(rows)
        , m_count(count) {}

    constexpr const Row* begin() const { return m_rows; }
    constexpr const Row* end() const { return m_rows + m_count; }

private:
    const Row* m_rows;
    std::size_t m_count;
};

} // namespace ZUN

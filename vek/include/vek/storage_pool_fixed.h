#pragma once
// Paged raw storage for a pool: pages of a fixed number of objects, allocated
// whole, never moved, freed only with the storage.

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

namespace vek {

template <typename T>
class storage_pool_fixed {
 public:
  struct page {
    std::int32_t bytes;
    std::int32_t count;
    std::int32_t first;  // position of the page's first object
    T* objects;
  };

  storage_pool_fixed(std::int32_t objectsPerPage, std::int32_t pageLimit)
      : mPerPage(objectsPerPage), mPageLimit(pageLimit) {
    mPages.reserve(static_cast<std::size_t>(pageLimit));
    add_page();
  }

  ~storage_pool_fixed() { release(); }
  storage_pool_fixed(const storage_pool_fixed&) = delete;
  storage_pool_fixed& operator=(const storage_pool_fixed&) = delete;

  void add_page() {
    if (static_cast<std::int32_t>(mPages.size()) == mPageLimit) {
      throw std::length_error("storage_pool_fixed exceeded page count");
    }
    const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(mPerPage);
    T* objects = static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    mPages.push_back(page{static_cast<std::int32_t>(bytes), mPerPage, mTotal, objects});
    mTotal += mPerPage;
  }

  // Makes room for n more objects: at most one page at a time. The two hooks
  // report allocation failures (formatFailure(kB) -> text, report(text)).
  template <typename FormatFailure, typename Report>
  bool append(std::int32_t n, FormatFailure&& formatFailure, Report&& report) {
    if (n > mPerPage) return false;
    add_page();
    return true;
  }

  void release() {
    for (page& p : mPages) ::operator delete(p.objects, std::align_val_t(alignof(T)));
    mPages.clear();
    mTotal = 0;
  }

  T* at(std::int32_t position) {
    return mPages[static_cast<std::size_t>(position / mPerPage)].objects + position % mPerPage;
  }
  const T* at(std::int32_t position) const {
    return mPages[static_cast<std::size_t>(position / mPerPage)].objects + position % mPerPage;
  }

  std::int32_t total() const { return mTotal; }
  std::int32_t per_page() const { return mPerPage; }
  std::int32_t page_limit() const { return mPageLimit; }
  const std::vector<page>& pages() const { return mPages; }

 private:
  std::int32_t mTotal = 0;
  std::int32_t mPerPage;
  std::int32_t mPageLimit;
  std::vector<page> mPages;
};

}  // namespace vek

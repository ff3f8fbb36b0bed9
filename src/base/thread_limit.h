#pragma once
// How many threads one piece of work of this process may use: the machine's cores, or fewer when
// the user or a batch running several processes at once says so.
namespace vever::base {

// The most threads a piece of work uses from now on; 0 goes back to the machine's cores.
void Set_Thread_Limit(int threads);

// Threads for a piece of work that can use up to `most`: never more than the limit or the cores,
// never fewer than 1.
int Threads_For_Work(int most);

}  // namespace vever::base

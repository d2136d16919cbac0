#include "sweep_tool/job.h"

#include <cstdlib>

// Without MPI, the job is this process alone.
Job::Job(int&, char**&) {}

Job::~Job() = default;

void Job::Finish() {}

void Job::Abort(int code)
{
    std::exit(code);
}

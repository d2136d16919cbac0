#include "sweep_tool/job.h"

#include <mpi.h>

#include <cstdlib>

// Only the main thread calls MPI; the runs' threads never do.
Job::Job(int& argc, char**& argv)
{
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    joined_ = true;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

Job::~Job()
{
    Finish();
}

void Job::Finish()
{
    if (joined_)
        MPI_Finalize();
    joined_ = false;
}

void Job::Abort(int code)
{
    MPI_Abort(MPI_COMM_WORLD, code);
    std::exit(code);
}

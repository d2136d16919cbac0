#pragma once
// The processes that run one sweep together: one on its own, or the ranks of
// an MPI job in the build with MPI (-DKELVORA_MPI=ON).

class Job {
public:
    // Joins the job (MPI's start-up reads its own arguments first).
    Job(int& argc, char**& argv);
    // Leaves it, unless Finish did.
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    int Rank() const { return rank_; }
    int Size() const { return size_; }
    // Leaves the job, so that the process may end as it likes.
    void Finish();
    // Ends every process of the job with `code`.
    [[noreturn]] void Abort(int code);

private:
    int rank_ = 0;
    int size_ = 1;
    bool joined_ = false;
};

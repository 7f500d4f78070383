# A throw-away Slurm cluster on this host: munged, slurmctld and two slurmd
# (nodes n1 and n2) in a temporary directory, listening on free loopback
# ports. Source it, call cluster_up, and make sure cluster_down runs (trap).
# Needs root (the daemons run as root, without systemd).

CLUSTER_DIR=""
CLUSTER_PIDS=()

# A TCP port nothing on 127.0.0.1 answers on; tried again when a daemon
# cannot bind it after all.
cluster_free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$(( 20000 + RANDOM % 30000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

cluster_write_conf() {
  local d=$CLUSTER_DIR
  cat >"$d/slurm.conf" <<CONF
ClusterName=quorvixtest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$CLUSTER_CTLD_PORT
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$d/munge.sock
CommunicationParameters=NoInAddrAny,NoCtldInAddrAny
StateSaveLocation=$d/state
SlurmdSpoolDir=$d/spool-%n
SlurmctldPidFile=$d/slurmctld.pid
SlurmdPidFile=$d/slurmd-%n.pid
SlurmctldLogFile=$d/slurmctld.log
SlurmdLogFile=$d/slurmd-%n.log
SlurmctldDebug=info
SlurmdDebug=info
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
JobCompType=jobcomp/filetxt
JobCompLoc=$d/jobcomp.txt
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
MinJobAge=2
SlurmdTimeout=30
SlurmctldTimeout=5
MessageTimeout=5
InactiveLimit=0
KillWait=2
NodeName=n1 NodeHostname=localhost NodeAddr=127.0.0.1 Port=$CLUSTER_N1_PORT CPUs=1 State=UNKNOWN
NodeName=n2 NodeHostname=localhost NodeAddr=127.0.0.1 Port=$CLUSTER_N2_PORT CPUs=1 State=UNKNOWN
PartitionName=games Nodes=n1,n2 Default=YES MaxTime=INFINITE State=UP
CONF
}

cluster_start_munge() {
  local d=$CLUSTER_DIR
  dd if=/dev/urandom of="$d/munge.key" bs=1024 count=1 status=none
  chmod 400 "$d/munge.key"
  munged --force --socket="$d/munge.sock" --key-file="$d/munge.key" \
    --pid-file="$d/munged.pid" --log-file="$d/munged.log" --seed-file="$d/munged.seed"
  cluster_wait_for 10 test -S "$d/munge.sock" || { echo "munged did not start" >&2; return 1; }
  CLUSTER_PIDS+=("$(cat "$d/munged.pid")")
}

# cluster_wait_for SECONDS COMMAND...: true as soon as the command succeeds.
cluster_wait_for() {
  local deadline=$(( $(date +%s) + $1 ))
  shift
  while ! "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

cluster_nodes_idle() {
  [ "$(sinfo -h -N -o '%N %t' 2>/dev/null | grep -c ' idle$')" -eq 2 ]
}

cluster_up() {
  CLUSTER_DIR=$(mktemp -d /tmp/quorvix-cluster.XXXXXX)
  chmod 755 "$CLUSTER_DIR"
  mkdir -p "$CLUSTER_DIR/state"
  export SLURM_CONF=$CLUSTER_DIR/slurm.conf
  CLUSTER_CTLD_PORT=$(cluster_free_port)
  CLUSTER_N1_PORT=$(cluster_free_port)
  CLUSTER_N2_PORT=$(cluster_free_port)
  cluster_write_conf
  cluster_start_munge || return 1
  slurmctld -D -i >"$CLUSTER_DIR/slurmctld.out" 2>&1 &
  CLUSTER_CTLD_PID=$!
  CLUSTER_PIDS+=("$CLUSTER_CTLD_PID")
  cluster_wait_for 20 scontrol ping || { echo "slurmctld did not answer" >&2; return 1; }
  for node in n1 n2; do
    slurmd -D -N "$node" >"$CLUSTER_DIR/slurmd-$node.out" 2>&1 &
    CLUSTER_PIDS+=("$!")
  done
  cluster_wait_for 30 cluster_nodes_idle || { echo "the nodes did not come up" >&2; sinfo -N >&2; return 1; }
}

# Stops the controller only (the nodes keep running).
cluster_stop_controller() {
  kill "$CLUSTER_CTLD_PID" 2>/dev/null
  cluster_wait_for 20 bash -c "! kill -0 $CLUSTER_CTLD_PID"
}

# Both nodes registered and answering (idle or busy: jobs that were running
# stay on them).
cluster_nodes_up() {
  local states
  states=$(sinfo -h -N -o '%t' 2>/dev/null)
  [ "$(echo "$states" | grep -c .)" -eq 2 ] && ! echo "$states" | grep -qE '\*|down|unk|drain|fail'
}

cluster_start_controller() {
  slurmctld -D >>"$CLUSTER_DIR/slurmctld.out" 2>&1 &
  CLUSTER_CTLD_PID=$!
  CLUSTER_PIDS+=("$CLUSTER_CTLD_PID")
  cluster_wait_for 20 scontrol ping && cluster_wait_for 30 cluster_nodes_up
}

# Waits until no job is left in the queue, so that no step is still being
# torn down when the daemons go.
cluster_drain() {
  cluster_wait_for "${1:-30}" bash -c '[ -z "$(squeue -h 2>/dev/null)" ]'
}

cluster_down() {
  [ -n "$CLUSTER_DIR" ] || return 0
  if scontrol ping >/dev/null 2>&1; then
    scancel --quiet --user=root >/dev/null 2>&1
    cluster_drain 15
  fi
  local pid
  for pid in "${CLUSTER_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${CLUSTER_PIDS[@]}"; do
    cluster_wait_for 15 bash -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null
  done
  CLUSTER_PIDS=()
  if [ -n "${CLUSTER_KEEP:-}" ]; then
    echo "cluster files kept in $CLUSTER_DIR" >&2
  else
    rm -rf "$CLUSTER_DIR"
  fi
  CLUSTER_DIR=""
}
